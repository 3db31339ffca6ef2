/*
 * Defines Draggable's virtual destructor out of line, in one translation unit.
 */
#include "packages/touchaxis/Draggable.h"

namespace touchaxis {

Draggable::~Draggable() = default;

}  // namespace touchaxis
