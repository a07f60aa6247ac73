// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/TreeByCodes.h"

bool TreeByCodes = false;
