#pragma once
// The course list's process-wide modes: a player's own course (read from the player's folder)
// rather than a packaged one, and editing rather than riding. Set by the course list and the
// scripted rider; read by the scene logic when it loads the selected course.
struct CourseSelectionFlags {
    static inline bool customMode = false;
    static inline bool editorMode = false;
};
