// Plays the kitchen by touch alone, one gesture at a time, reading what to do from the game's
// own account of the kitchen (stackserve_kitchen): the most impatient customer's stack bottom
// first (raw items over the grill), the stack to the customer, drinks (coffee brewed first).
'use strict';
const b = require('./browser');

const pt = (page, p, k) => b.toPage(page, p, k);

// One gesture if there is something to do; returns what it did, or null.
async function step(page, stats) {
  const k = await b.kitchen(page);
  if (k.scene !== 'Game' || !k.plate) return null;
  const customers = k.customers.slice().sort((a, c) => a.patience - c.patience);
  const item = k.grill && k.grill.item;
  if (item && item.burnt && k.bin) {
    await b.drag(page, await pt(page, item.at, k), await pt(page, k.bin, k));
    return 'burnt to bin';
  }
  // Drinks that need nothing else first, then the coffee maker.
  for (const c of customers) {
    if (!c.drink) continue;
    const d = k.drinks[c.drink];
    if (!d) continue;
    const cm = k.coffeeMaker;
    if (!d.needsProcess && d.canCreate) {
      await b.drag(page, await pt(page, d.at, k), await pt(page, c.at, k));
      return 'drink';
    }
    if (d.needsProcess && cm && cm.item && cm.item.ready && cm.item.id === c.drink) {
      await b.drag(page, await pt(page, cm.item.at, k), await pt(page, c.at, k));
      return 'coffee';
    }
    if (d.needsProcess && cm && cm.empty && !cm.item && d.canCreate) {
      await b.drag(page, await pt(page, d.at, k), await pt(page, cm.at, k));
      return 'brew';
    }
  }
  const stack = k.plate.stack;
  const startsWith = (order) => stack.every((id, i) => order[i] === id);
  const who = customers.find((c) => c.needsProduct && startsWith(c.ingredients));
  if (!who) {
    if (stack.length && k.bin && k.plate.canDeliver) {
      await b.drag(page, await pt(page, k.plate.at, k), await pt(page, k.bin, k));
      return 'plate to bin';
    }
    return null;
  }
  if (stack.length === who.ingredients.length) {
    if (!k.plate.canDeliver) return null;
    await b.drag(page, await pt(page, k.plate.at, k), await pt(page, who.at, k), { rest: 6 });
    stats.delivered.push(who.name);
    return 'plate to ' + who.name;
  }
  const next = who.ingredients[stack.length];
  if (item && item.cooked && item.id === next && !k.plate.full) {
    await b.drag(page, await pt(page, item.at, k), await pt(page, k.plate.at, k));
    return 'cooked to plate';
  }
  for (let i = stack.length; i < who.ingredients.length; ++i) {
    const s = k.sources[who.ingredients[i]];
    if (!s || !s.needsProcess) continue;
    if (!item && s.canCreate) {
      await b.drag(page, await pt(page, s.at, k), await pt(page, k.grill.at, k));
      return 'raw to grill';
    }
    break;
  }
  const s = k.sources[next];
  if (s && !s.needsProcess && s.canCreate && !k.plate.full) {
    await b.drag(page, await pt(page, s.at, k), await pt(page, k.plate.at, k));
    return 'ingredient to plate';
  }
  return null;
}

// Plays until `done(kitchen, stats)` says so or the time is up.
async function play(page, done, timeoutMs) {
  const stats = { delivered: [], gestures: 0 };
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const k = await b.kitchen(page);
    if (await done(k, stats)) return stats;
    const what = await step(page, stats);
    if (what) ++stats.gestures;
    else await b.frames(page, 2);
  }
  throw new Error(`still playing after ${timeoutMs / 1000} s: ${JSON.stringify(stats)}\n` + page.logs.slice(-10).join('\n'));
}

module.exports = { step, play };
