// CWin32CheatSystem: the typed debug console with its input line.
#pragma once

class CWin32CheatSystem {
 public:
  static constexpr int kInputLineSize = 1024;

  CWin32CheatSystem() = default;

  char inputLine[kInputLineSize] = {};
};
