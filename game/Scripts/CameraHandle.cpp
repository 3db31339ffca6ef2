#include "game/Scripts/CameraHandle.h"

#include "packages/vcam/VirtualCamera.h"

// The camera moves come with the camera work; until then these keep the camera where it is.
void CameraHandle::CameraPosChange() {}

void CameraHandle::CameraMoveNormal() {}

void CameraHandle::VirtualCamera() {}
