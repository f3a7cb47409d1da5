#pragma once

// Resource identifiers shared by huevista.rc and the code that loads them.
#define HUEVISTA_ICON 1
