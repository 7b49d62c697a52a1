#pragma once
// Dialog results shared by screens of several areas.

// Asks whoever opened the combination screen to open it again for the same day (another
// number to register): the day list, the verify result and the combination screen end
// with it.
constexpr int IDREGISTERNUMBER = 1108;
