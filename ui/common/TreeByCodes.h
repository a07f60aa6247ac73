// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

// The view the tree window opens in next: true by codes, false by branch names. The search
// window's menu sets it, the tree window reads it at every opening; false at start.
extern bool TreeByCodes;
