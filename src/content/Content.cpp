// Builds the game's scenes from assets.
namespace content {}
