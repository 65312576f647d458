// What has to be in place before the application object exists: the floating-point
// environment of the whole run and the format of the drawing surface.
#pragma once

namespace sferion {

void PrepareProgramStart();

}  // namespace sferion
