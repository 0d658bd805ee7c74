#include "screens/screencolors.h"

// The colour dialog is not in this build yet: the command does nothing.
void ChooseScreenColors() {}
