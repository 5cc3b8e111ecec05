// Plain geometry of the game: vectors, rectangles, the four screen directions, distances and rotations.
#pragma once

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct RectF {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

enum Direction : int { kDirUp = 0, kDirRight = 1, kDirDown = 2, kDirLeft = 3, kDirNone = 4 };

// Screen y grows downwards; ties between the axes go to the vertical one.
int GetDirection(const Vec2& v);
// cos(pi/2), cos(0), cos(-pi/2), cos(pi) for directions 0-3, in single precision; 0 otherwise.
float GetDirectionCos(int direction);

// Edges touching counts as intersecting.
bool RectsIntersect(float left1, float top1, float right1, float bottom1, float left2, float top2, float right2,
                    float bottom2);
bool PointInRect(const Vec2& point, const RectF& rect);
// True unless d > b, a > e or c < e.
bool InRange2(float a, float b, float c, float d, float e);

float GetDistance(const Vec2& p, const Vec2& q);
float GetVec2Length(const Vec2& v);
float GetLengthXY(float x, float y);
// True when p and q are at most limit apart; the distance goes to *distance when given.
bool IsWithinDistance(const Vec2& p, const Vec2& q, float limit, float* distance);

// (x, y), divided by its length when asked and the length is not zero.
void SetVec2Normalized(Vec2* out, float x, float y, bool normalise);
// (0, 0) when threshold > 0 and threshold > |x| + |y|; else the unit vector (zero stays zero).
void NormalizeWithDeadZone(const Vec2& in, Vec2* out, float threshold);
// x' = x cos + y sin, y' = -x sin + y cos; with normaliseFirst the length is kept.
void RotateVec2(bool normaliseFirst, Vec2* v, float angle);
// n * (trunc(x) / n) in integers; n = 0 leaves trunc(x).
int SnapToGrid(float x, int n);
