/*
 * Reports the obstacles that the horse's trigger touches to the course manager.
 */
#include "game/riding/obstacles/ObstacleSensor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"

void ObstacleSensor::OnSensorEntered(engine::GameObject& other) {
    // The touched collider may sit on a child, so the obstacle is searched for upwards; other
    // objects yield null and are ignored.
    Obstacle* obstacle = other.GetComponentInParent<Obstacle>();
    ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    if (obstacle && manager) manager->TryJump(obstacle);
}

void ObstacleSensor::OnTriggerEnter(engine::Collider& other) {
    OnSensorEntered(other.gameObject());
}
