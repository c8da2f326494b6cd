/*
 * Paints one picture of meshes, lines and skeleton into an off-screen surface and copies it to the
 * window. Surface pairs a memory DC with a top-down 32-bit DIB section sized to the client area,
 * and it is kept until the size changes. MeshRasteriser writes the meshes straight into the DIB's
 * pixels; GDI then draws the lines, the bones and the joint dots over them in that order. The
 * finished picture reaches the target with one BitBlt.
 */
#include "workbench/win32/viewport_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "workbench/win32/gdi_objects.h"

namespace jolvent::workbench {

namespace {

constexpr std::uint32_t kBackground = packPixel(32, 36, 44);
constexpr COLORREF kBoneColour = RGB(200, 200, 210);
constexpr COLORREF kJointColour = RGB(90, 160, 255);
constexpr COLORREF kSelectedJointColour = RGB(255, 210, 0);
constexpr int kLineWidth = 2;
constexpr int kBoneWidth = 3;
constexpr int kJointRadius = 4;
constexpr int kSelectedJointRadius = 6;

COLORREF colourOf(const std::array<float, 3>& rgb) {
  auto byte = [](float c) {
    return static_cast<BYTE>(std::lround(std::fmin(std::fmax(c, 0.0F), 1.0F) * 255.0F));
  };
  return RGB(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
}

// A top-down 32-bit DIB section; bits receives where its pixels are.
HBITMAP makeDibSection(HDC compatibleWith, int width, int height, void*& bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // With a negative height, row 0 sits at the start of bits, which is the layout the rasteriser is
  // handed.
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(compatibleWith, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void drawLines(HDC dc, const SkeletonView& skeleton, const ViewTransform& view) {
  for (const DrawnLine& line : skeleton.lines) {
    const Pen pen(CreatePen(PS_SOLID, kLineWidth, colourOf(line.colour)));
    const SelectedObject penSelected(dc, pen.get());
    // A point that is not visible breaks the polyline. With the points visible, hidden, visible,
    // no segment crosses the hidden point: the third point starts a new run with MoveToEx.
    bool drawing = false;
    for (const Vec3& point : line.points) {
      const ScreenPoint s = toScreen(view, toView(view, point));
      if (!s.visible) {
        drawing = false;
        continue;
      }
      if (drawing)
        LineTo(dc, std::lround(s.x), std::lround(s.y));
      else
        MoveToEx(dc, std::lround(s.x), std::lround(s.y), nullptr);
      drawing = true;
    }
  }
}

void drawSkeleton(HDC dc, const ViewportContent& content, const ViewTransform& view) {
  const SkeletonView& skeleton = content.skeleton;
  std::vector<ScreenPoint> joints;
  joints.reserve(skeleton.joints.size());
  for (const DrawnJoint& joint : skeleton.joints)
    joints.push_back(toScreen(view, toView(view, joint.position)));
  {
    const Pen bonePen(CreatePen(PS_SOLID, kBoneWidth, kBoneColour));
    const SelectedObject bonePenSelected(dc, bonePen.get());
    for (std::size_t i = 0; i < joints.size(); ++i) {
      const int parent = skeleton.joints[i].parent;
      // A joint with a negative parent has no bone. Any other parent must be a valid index into
      // joints, and a bone is drawn only when both of its ends are visible.
      if (parent < 0) continue;
      const ScreenPoint& a = joints[static_cast<std::size_t>(parent)];
      const ScreenPoint& b = joints[i];
      if (!a.visible || !b.visible) continue;
      MoveToEx(dc, std::lround(a.x), std::lround(a.y), nullptr);
      LineTo(dc, std::lround(b.x), std::lround(b.y));
    }
  }
  // With the null pen the dots are filled only, with no outline.
  const SelectedObject nullPenSelected(dc, GetStockObject(NULL_PEN));
  const Brush jointBrush(CreateSolidBrush(kJointColour));
  const Brush selectedBrush(CreateSolidBrush(kSelectedJointColour));
  for (std::size_t i = 0; i < joints.size(); ++i) {
    const ScreenPoint& s = joints[i];
    if (!s.visible) continue;
    // Selection is matched by shape pointer, searching the selection once per joint.
    const bool selected = std::find(content.selection.begin(), content.selection.end(),
                                    skeleton.joints[i].shape) != content.selection.end();
    const SelectedObject dotSelected(dc,
                                     selected ? selectedBrush.get() : jointBrush.get());
    const int radius = selected ? kSelectedJointRadius : kJointRadius;
    const int x = std::lround(s.x);
    const int y = std::lround(s.y);
    // Ellipse excludes the right and bottom edges, so the +1 gives a disc of 2r+1 pixels centred
    // on the joint. With r=4 at (50,50) the box is 46..55.
    Ellipse(dc, x - radius, y - radius, x + radius + 1, y + radius + 1);
  }
}

}  // namespace

// Made in the order GDI wants them gone in reverse: the DC, the bitmap, the
// bitmap selected into the DC.
struct ViewportCanvas::Surface {
  Surface(HDC target, int w, int h)
      : dc(target),
        bitmap(makeDibSection(target, w, h, bits)),
        selected(dc.get(), bitmap.get()),
        width(w),
        height(h) {}

  // Declared before bitmap, so it is already null when makeDibSection writes to it; if creation
  // fails, paint sees null and draws nothing.
  void* bits = nullptr;
  MemoryDc dc;
  Bitmap bitmap;
  SelectedObject selected;
  int width;
  int height;
};

ViewportCanvas::ViewportCanvas() = default;
ViewportCanvas::~ViewportCanvas() = default;

void ViewportCanvas::paint(HDC target, int width, int height, const Camera& camera,
                           const ViewportContent& content) {
  // A zero-sized client area, for example when the window is minimised, draws nothing and keeps
  // the old surface.
  if (width <= 0 || height <= 0) return;
  if (!surface_ || surface_->width != width || surface_->height != height) {
    // The old DC and bitmap are released before the new ones are made, so two surfaces never exist
    // at once.
    surface_.reset();
    surface_ = std::make_unique<Surface>(target, width, height);
  }
  if (surface_->bits == nullptr) return;
  HDC dc = surface_->dc.get();
  const ViewTransform view = viewTransform(camera, width, height);
  // GDI may still be writing the last picture's pixels.
  GdiFlush();
  rasteriser_.begin({static_cast<std::uint32_t*>(surface_->bits), width, height},
                    kBackground);
  for (const PosedMesh& mesh : content.meshes)
    rasteriser_.draw(view, mesh.positions, *mesh.mesh->triangles, mesh.mesh->colour);
  drawLines(dc, content.skeleton, view);
  drawSkeleton(dc, content, view);
  // Only the finished picture is copied, so a half-drawn frame never appears on screen.
  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

}  // namespace jolvent::workbench
