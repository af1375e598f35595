#pragma once
// The value a map holds for a key, or a default where it holds none, for the standard maps the
// engine keeps its tables in. The engine takes no hash of Qt's for them: Qt finds a hash's room
// inside functions it declares noexcept (its inserts, and the moves of its removals), where a
// failed allocation ends the program; a standard map's insert reports it by std::bad_alloc, which
// the work that asked for it refuses.

template <class Map>
typename Map::mapped_type MapValue(const Map& Items, const typename Map::key_type& Key,
                                   const typename Map::mapped_type& Default = typename Map::mapped_type()) {
  const auto it = Items.find(Key);
  return it == Items.end() ? Default : it->second;
}
