// What the page probe module exports, as the tests bind it by name: a property page built
// the way a driver builds its pages, from the module's own template; and the module's own
// command string and tool bar bitmap.
#pragma once

class CPropertyPage;

using MakeProbePage = CPropertyPage* (*)(int* blockSize);
using DeleteProbePage = void (*)(CPropertyPage* page);

// The template both the module and the test program have, with different controls.
inline constexpr unsigned kProbePageTemplate = 5000;
inline constexpr int kProbeBlockEdit = 5001;
inline constexpr int kProbeBlockSpin = 5005;

// A command whose string only the module has, and the module's tool bar bitmap.
inline constexpr unsigned kProbeCommand = 5010;
inline constexpr unsigned kProbeToolBarBitmap = 5011;
