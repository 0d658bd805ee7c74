// The Screen Colors command: the colour dialog on the palette in use.
#pragma once

void ChooseScreenColors();
