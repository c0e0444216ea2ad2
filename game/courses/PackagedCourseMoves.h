#pragma once
// MovePackagedCourseRecords: every location's list now opens with its practice course, so the
// packaged courses of earlier builds moved to other list places and names (the place is the
// number before a course's name). A player's records, under the new name and under the legacy
// key, move with their course once, so it keeps its stars and best time and the courses those
// stars opened stay open; the last opened list place follows. A course is recognised as saved
// by the earlier layout only by records under a name that layout alone had, so the move never
// runs twice and never touches a player who started with the new layout. Stateless.

namespace engine {
class KeyValueStore;
}

// Returns how many courses' records moved (logged when any did).
int MovePackagedCourseRecords(engine::KeyValueStore& store);
