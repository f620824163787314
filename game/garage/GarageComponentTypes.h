#pragma once

// Registers the garage's components that content files carry ("CarInfo" on every car model) with
// engine::ComponentTypes; the renderer's types (engine::RegisterRenderComponentTypes) must be
// registered too for the car models to load. Calling it again does no harm.
void RegisterGarageComponentTypes();
