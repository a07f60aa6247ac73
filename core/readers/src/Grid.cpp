// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"

namespace okonh::readers::detail {} // namespace okonh::readers::detail
