// Points, sizes and rectangles in pixels, in the plain and the class forms the user
// interface code uses. A rectangle's right and bottom edges lie outside it.
#pragma once

#include "platform/win/types.h"

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(LONG x, LONG y) : POINT{x, y} {}
  constexpr CPoint(POINT p) : POINT(p) {}

  friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(LONG cx, LONG cy) : SIZE{cx, cy} {}
  constexpr CSize(SIZE s) : SIZE(s) {}

  friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& r) : RECT(r) {}
  constexpr CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  constexpr LONG Width() const { return right - left; }
  constexpr LONG Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void OffsetRect(LONG dx, LONG dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void InflateRect(LONG dx, LONG dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
  void SetRectEmpty() { *this = CRect(); }
  // The overlap of the two; FALSE (and an empty rectangle) when they do not overlap.
  BOOL IntersectRect(const RECT& a, const RECT& b) {
    *this = CRect(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
    if (IsRectEmpty()) SetRectEmpty();
    return IsRectEmpty() ? FALSE : TRUE;
  }
  // The smallest rectangle around both (an empty one counts for nothing).
  BOOL UnionRect(const RECT& a, const RECT& b) {
    const CRect first(a);
    const CRect second(b);
    if (first.IsRectEmpty()) {
      *this = second;
    } else if (second.IsRectEmpty()) {
      *this = first;
    } else {
      *this =
          CRect(first.left < second.left ? first.left : second.left, first.top < second.top ? first.top : second.top,
                first.right > second.right ? first.right : second.right,
                first.bottom > second.bottom ? first.bottom : second.bottom);
    }
    return IsRectEmpty() ? FALSE : TRUE;
  }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};
