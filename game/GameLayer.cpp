// Anchors the game library so it links even while a subsystem folder is empty.
namespace game_layer {
int Anchor() { return 0; }
} // namespace game_layer
