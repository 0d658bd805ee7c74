#include "screens/utilities.h"

// Not in this build yet: the commands are accepted and do nothing.
void EditMouseOptions() {}
void RunDosShell() {}
void ChangeDriveDir() {}
