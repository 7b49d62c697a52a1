/*
 * Defines the two process-wide records, zeroed until start-up fills them.
 */
#include "base/Globals.h"

LogSettings g_logSettings{};
AppGlobals g_appGlobals{};
