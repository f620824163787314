#pragma once

// Registers the traffic car's component (TrafficCarControl) for content files.
void RegisterTrafficComponentTypes();
