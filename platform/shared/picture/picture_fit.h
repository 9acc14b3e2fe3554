// Where the 640 x 480 picture stands in an area of any size, and how it is
// scaled there: one rule for every host that scales (the window and the
// browser), in plain C++ so that both build the same pixels. The browser's
// page lays itself out by this same rule, written again in its fitPicture.
//
// The picture is the largest 4:3 rectangle that fits, centred. At a whole
// number of device pixels per picture pixel every pixel is an exact block;
// at any other scale, above one device pixel per picture pixel or below,
// each device pixel is the average of the picture pixels it covers, each
// weighted by the area it covers (area coverage). Above one, only the device
// pixels on a picture pixel's edge are blended, one per edge, and every
// other pixel keeps its colour; below one, every row and column still counts
// and no digit loses a stroke.
#pragma once

namespace nus {

// Exact: whole-number nearest-neighbour blocks. Area: area coverage (a box
// filter in device space, averaged in linear light), for every scale that
// is not a whole number. At a whole number the two give the same pixels;
// Exact is the quicker way there.
enum class FitFilter { Exact, Area };

// x, y: the picture's top left corner in the area; width x height its size
// in device pixels (always 4:3, width a multiple of 4). wholeScale: the whole
// number of device pixels per picture pixel at or below the picture's scale
// (0 when it is below 1).
struct PictureFit {
  int x, y, width, height;
  int wholeScale;
  FitFilter filter;

  bool operator==(const PictureFit&) const = default;
};

// The largest 640x480 picture at 4:3 that fits an area of areaWidth x
// areaHeight device pixels, centred. With wholeNumbersOnly, the largest
// whole scale that fits (Exact), at least 1; when even 1 does not fit the
// area, the picture is shrunk to fit by area filtering as without it, since
// a picture cut off would hide figures. An area too small for a 4 x 3
// picture (or not positive) gives width and height 0: nothing is drawn.
PictureFit FitPicture(int areaWidth, int areaHeight, bool wholeNumbersOnly);

// Scales the 640x480 RGB24 picture (rows from the top, as the replay's {raw})
// into fit.width x fit.height RGBA8888 pixels (bytes R,G,B,A=255), outStride
// bytes per row, by fit.filter. rgbaOut is the picture's own top left pixel
// (fit.x and fit.y are the caller's to apply). Integer arithmetic only, so
// every engine gets the same pixels. Working tables are sized and filled on
// a change of size or filter, never per frame; one caller at a time.
void ScalePicture(const unsigned char* rgb, const PictureFit& fit, unsigned char* rgbaOut,
                  int outStride);

// The byte order of the pixels written: R,G,B,A (RGBA8888 as bytes, as
// ScalePicture writes) or B,G,R,A (a little-endian 32-bit ARGB word, as most
// X and Windows framebuffers hold them). The fourth byte is always 255.
enum class FitBytes { Rgba, Bgra };

// A rectangle of device pixels in the picture, from its top left corner.
struct FitRect {
  int x, y, width, height;
};

// As ScalePicture, but only the device pixels that picture pixels
// [sourceX0, sourceX1) x [sourceY0, sourceY1) contribute to, so that a small
// change costs a small redraw; returns the rectangle of device pixels
// written (width 0 when none).
FitRect ScalePictureRect(const unsigned char* rgb, const PictureFit& fit, int sourceX0,
                         int sourceY0, int sourceX1, int sourceY1, unsigned char* out,
                         int outStride, FitBytes order);

}  // namespace nus
