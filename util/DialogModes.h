// The mode a dialog is opened in (its m_nMode, the launchers' mode
// argument): a new row, an existing row edited (or a maintenance dialog),
// or a step of the New Season sequence.
#pragma once

enum VkDialogMode { VK_MODE_NEW = 0, VK_MODE_EDIT = 1, VK_MODE_NEW_SEASON = 2 };
