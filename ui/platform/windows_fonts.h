// SPDX-License-Identifier: MIT
#pragma once

// Windows: the faces the window descriptions name are those of a Linux desktop; each is given
// the Windows face it was made to match, so that the captions keep the widths they were laid
// out for.
void substitute_windows_fonts();
