#include "foundation/dialogs/room_to_draw.h"

#include "platform/memory_room.h"

#include <malloc.h>

bool RoomToDraw() {
  const long long room = MemoryRoom();
  if (room >= kRoomToDraw) return true;
  // What the heap holds free serves the drawing's allocations without a new mapping.
  const struct mallinfo2 heap = ::mallinfo2();
  return room + static_cast<long long>(heap.fordblks) >= kRoomToDraw;
}
