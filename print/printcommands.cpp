#include "print/printcommands.h"

// Printing is not in this build yet: both commands are accepted and do nothing.
void PrintBook() {}
void PrintChapter() {}
