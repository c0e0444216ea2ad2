#pragma once
// The obstacle and course-run types the ridden horse talks to, in one place.
#include "game/riding/obstacles/JumpIndicator.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
