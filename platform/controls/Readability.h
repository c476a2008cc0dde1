#pragma once

// How readable a text's colour is on its background, as the accessibility guidelines measure
// it, and the colour a locked box's text takes. Plain arithmetic on colours, the same for every
// backend.

#include "platform/canvas/Canvas.h"

// The ratio of the two colours' relative luminances, 1 (the same) to 21 (black on white).
double ContrastRatio(TColor first, TColor second);

// The lightest grey, or the darkest on a dark field, that reads at 7 : 1 on `field`: the
// guidelines' enhanced contrast, so that the thin strokes of small text, which smoothing paints
// lighter than their colour, still reach 4.5 : 1. Any darker and the locked box would look like
// an open one.  #EFEFEF -> a grey near #595959.
TColor ReadableLockedText(TColor field);
