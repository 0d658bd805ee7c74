// SPDX-License-Identifier: MIT
// The copyright notice: a modal dialog naming the publisher and the product
// and reporting the DOS version, whether the screen is a colour one and
// whether the adapter answers the EGA/VGA probes. Shown at start-up after
// the title picture and by the Utilities menu's Copyright Notice; the facts
// are read afresh each time. When the application refuses the dialog for
// low memory (it reports that itself) nothing is shown.
#pragma once

void ShowCopyrightNotice();
