// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Anchor for the library; the services live in their folders.
