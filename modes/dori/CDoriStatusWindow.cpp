// The status window's opening and closing: it remembers whom it shows and lets go of it when closed.
#include "modes/dori/CDoriStatusWindow.h"

#include <new>

CDoriStatusWindow::~CDoriStatusWindow() { Close(); }

void CDoriStatusWindow::Open(CCharDori* hero, int argument, CCscvTable* itemTable) {
  hero_ = hero;
  argument_ = argument;
  itemTable_ = itemTable;
  open_ = true;
}

void CDoriStatusWindow::Close() {
  open_ = false;
  hero_ = nullptr;
  itemTable_ = nullptr;
}

DoriStatusWindowPort* CDoriStatusWindow::Make() { return new (std::nothrow) CDoriStatusWindow(); }
