// The arcade route: the map of stages a normal game runs along.
#pragma once

#include <cstdint>

// The scene function of the route map.
int RouteScene(int message);

namespace vlt {
extern int32_t mRouteNode; // the node of the route being played; -1 before the route starts
} // namespace vlt
