#pragma once

// Registers the player vehicle's components with the content registry under their class names:
// CarAssistant (BendForce, BendForceCurrentValue, DriftMode, CarSunLight, cameraHeight,
// cameraDistance), AntiRollBar (WheelL, WheelR, AntiRoll) and WheelAngleAssist (LookTarget),
// with the vehicle package's and the engine's. Calling it again does no harm.
void RegisterCarComponentTypes();
