// cMathCircle: a polymorphic marker type whose only operation is its destructor.
#pragma once

class cMathCircle {
 public:
  virtual ~cMathCircle() = default;
};
