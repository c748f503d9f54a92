#pragma once
// The scaler's pixman call on its own, which ScaleImage makes for every case
// ReduceImage leaves to it: what the faster reduction must match byte for
// byte, and what it is measured against.

#include "toolbox/Imaging.h"

namespace imaging {

// ScaleImage done by pixman alone, in every case; same contract.
bool ScaleImageWithPixman(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight,
                          ImageView dest, SInt32 originX = 0, SInt32 originY = 0);

}  // namespace imaging
