#pragma once
// Coins and experience change only by read-add-write on "TOTAL COIN" and "XP". Every reward,
// penalty and credit goes through these two, so a sum past the type's limit stops at the limit
// instead of wrapping round (a drift paid at 2,147,483,646 coins must not leave the player in debt).

// "TOTAL COIN" += amount, held to the int range. Returns the new balance.
int AddToTotalCoin(int amount);
// "XP" += amount, held to the finite float range. Returns the new total.
float AddToXp(float amount);
