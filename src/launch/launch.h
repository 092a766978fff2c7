// The launch offer, the shield test, the flight and the winner, and the forced landing.
#pragma once

#include "frame/game.h"

namespace zf {

// Where the ships stand on the ground, by their pictures' top-left corners.
constexpr Int kShipGroundY = 120;
constexpr int shipX(int co) { return co == 1 ? 11 : 190; }

// A point of a ship's shield on the ground, in screen pixels.
struct ShieldPoint {
  Int x = 0;
  Int y = 0;
};

// Reads cash, launchWindow, the keyboard; sets key, pieceY, rocketVY, failHeight.
// Every second week: either company not in debt may launch its ship. Returns unless a ship
// wins, in which case the game starts afresh.
void launchOffer(Game& g);
// Sets pieceY and rocketVY of both ships.
// The story of the forced landing, with both ships set falling for the flight scene.
void openingLanding(Game& g);
// Reads pieceY, rocketVY, failHeight; sets pieceY, rocketVY and the store pictures.
// The ships climb, fall and land in turn until both stand still; a ship at the top wins and
// the game starts afresh.
void flightScene(Game& g);

// Reads the ships as the screen shows them; sets failHeight.
// For both ships, the height at which the climbing ship's shield fails (1: never).
void shieldTest(Game& g);
// Reads nothing of the state but the generator.
// A random point of the company's shield as the ship stands on the ground (y drawn first).
ShieldPoint randomShieldPoint(Game& g, int co);
// Reads the store pictures.
// Both ships on the ground.
void drawShips(Game& g);
// Reads pieceY[co] and the store picture of co.
// The company's ship at its present height.
void putShip(Game& g, int co);
// Reads pieceY[co]; sets the store picture of co.
// The company's ship, as the screen shows it now, into its store picture.
void captureShip(Game& g, int co);

}  // namespace zf
