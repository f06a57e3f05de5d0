#pragma once
#include <cstddef>
#include <memory>

namespace eng {

class DisplayObject;

// Objects removed inside callbacks are parked here until the current event is over, so that a
// listener may remove its own object. The engine empties the graveyard after each event and frame.
void buryLater(std::unique_ptr<DisplayObject> obj);
// Anything else that must outlive the current callback (a scene left inside its own handler).
void buryLaterAny(std::shared_ptr<void> obj);
void emptyGraveyard();
size_t graveyardSize();

}  // namespace eng
