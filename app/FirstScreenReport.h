#pragma once

class QApplication;

// For the start-up benchmark (bench/StartupBench): CAMPUS_REPORT_FIRST_PAINT names a screen,
// "welcome" (the signed-out welcome screen) or "home" (the Home tab with a news row). Once the
// frame that first paints it has ended, the application prints when that was (monotonic clock,
// ns) and its peak resident memory by then, and leaves once its background writes are done. A
// widget of the screen receiving its paint event marks the frame; the report is queued behind it,
// so it runs once the frame is flushed. Without the variable (or with another value) nothing is
// installed.
void reportFirstScreenWhenAsked(QApplication& app);
