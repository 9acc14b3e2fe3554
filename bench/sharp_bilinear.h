// The picture filter the window and the browser used before area coverage,
// kept here only so that the benchmark can weigh the two in the same run:
// nearest-neighbour by the whole number below the scale, then linear
// filtering with weights in 1/256 steps the rest of the way.
#pragma once

namespace nus::bench {

// The device pixels [ox0, ox1) x [oy0, oy1) of the picture scaled into a
// width x height area (4:3, above once), byte order B, G, R, A, as
// ScalePictureRect writes them.
void ScaleSharpBilinear(const unsigned char* rgb, int width, int height, int ox0, int oy0,
                        int ox1, int oy1, unsigned char* out, int outStride);

}  // namespace nus::bench
