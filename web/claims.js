// SPDX-License-Identifier: MIT
// Which tab holds which kept session, so that no other tab offers it, changes it or drops it.
//
// A tab holds the session on its screen, and each session it offers, for
// as long as it has it; a tab holds a session only when no other does, and
// writes or drops only the copies of sessions it holds.  Where the browser
// has Web Locks, each session is a lock, which the browser lets go when
// the tab closes or crashes.  Where it has not, the tabs ask one another
// over a BroadcastChannel, and one that hears no other tab holding a
// session takes it, the tab with the smaller name winning a tie; where it
// has neither, every tab holds what it asks for, as there is no telling.

const lock_name = (id) => 'tarnvelk-session:' + id;

export function new_claims() {
	const claims = {
		held: new Map(),
		tab: Date.now().toString(36) + Math.random().toString(36).slice(2, 10),
		channel: null,
		// Sessions being asked for, and what is heard of each meanwhile.
		asking: new Map(),
	};
	if (!globalThis.navigator?.locks && typeof BroadcastChannel === 'function') {
		claims.channel = new BroadcastChannel('tarnvelk-sessions');
		claims.channel.onmessage = ({ data }) => {
			claims.asking.get(data.id)?.push(data);
			// A plain question is answered by the tab that holds the session
			// or is asking for it; a tab asking says so once more itself.
			if (data.claiming !== undefined || data.held !== undefined)
				return;
			if (claims.held.has(data.id))
				claims.channel.postMessage({ id: data.id, held: claims.tab });
			else if (claims.asking.has(data.id))
				claims.channel.postMessage({ id: data.id, claiming: claims.tab });
		};
	}
	return claims;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Holds a session if no other tab does: whether it now holds it.  With
// `wait`, waits for the tab that holds it to let go, which may be never,
// where the browser can tell (Web Locks); else asks once.
export function claim(claims, id, { wait = false } = {}) {
	if (claims.held.has(id))
		return Promise.resolve(true);
	if (globalThis.navigator?.locks)
		return claim_lock(claims, id, wait);
	if (claims.channel)
		return claim_by_asking(claims, id);
	claims.held.set(id, () => {});
	return Promise.resolve(true);
}

function claim_lock(claims, id, wait) {
	return new Promise((resolve) => {
		navigator.locks.request(lock_name(id), wait ? {} : { ifAvailable: true }, (lock) => {
			if (!lock) {
				resolve(false);
				return undefined;
			}
			return new Promise((release) => {
				claims.held.set(id, release);
				resolve(true);
			});
		}).catch(() => resolve(false));
	});
}

async function claim_by_asking(claims, id) {
	const heard = [];
	claims.asking.set(id, heard);
	claims.channel.postMessage({ id });
	await pause(250);
	claims.channel.postMessage({ id, claiming: claims.tab });
	await pause(250);
	claims.asking.delete(id);
	const rival = heard.some((data) => data.held !== undefined ||
		data.claiming !== undefined && data.claiming < claims.tab);
	if (!rival && !claims.held.has(id))
		claims.held.set(id, () => {});
	return claims.held.has(id);
}

// Lets go of a session, for another tab to take.
export function release(claims, id) {
	const let_go = claims.held.get(id);
	claims.held.delete(id);
	let_go?.();
}

export const holds = (claims, id) => claims.held.has(id);
