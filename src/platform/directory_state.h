#pragma once

namespace vdx::platform {

// Forgets a listing in progress (part of resetting the services).
void ResetDirectoryListing();

}  // namespace vdx::platform
