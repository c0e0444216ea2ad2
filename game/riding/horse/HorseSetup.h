#pragma once
// Registers the ridden horse's and the riding camera's components and state behaviours by name,
// once at start-up.
void RegisterHorseComponents();
