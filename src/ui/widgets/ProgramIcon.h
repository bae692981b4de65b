#pragma once

class QIcon;

namespace kvr {

// The program's icon, which the application and every window carry.
QIcon ProgramIcon();

} // namespace kvr
