#include "project/settings/DefaultEvents.h"

const char *const kRebootScript =
    "\r\n"
    "-- Call this function at the end after all other On Shutdown actions.\r\n"
    "-- This will cause the system to be rebooted, if needed.\r\n"
    "-- Defined in _PMR70_Global_Functions.lua\r\n"
    "-- Do not edit this script unless you know what your are doing\r\n"
    "g_HandleSystemReboot();\r\n";
