// The credits page: the roll in its credits framing, run as a scene or inside the options menu.
#include "frontend/Credit.h"

#include "frontend/CreditRoll.h"

Credit::Credit(uint8_t embedded) : EmbeddablePage(embedded), roll_(std::make_unique<CreditRoll>(embedded)) {}

Credit::~Credit() = default;

int Credit::Init(int requestInt, const char* requestText) { return roll_->Init(requestInt, requestText); }

int Credit::Exit() { return roll_->Exit(); }

int Credit::Update() { return roll_->Update(); }

int Credit::Draw() {
  roll_->DrawVeil();
  return 0;
}

bool Credit::IsFinished() { return roll_->IsFinished(); }
