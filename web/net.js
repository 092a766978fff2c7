// The page's network game, around the game's own (src/host/web/web_net.cpp): the Join and
// Host buttons and the Records panel's "Watch a network game", which open the page at the
// address that asks for the game (a watch of a native host's game plays in the watch bar of
// web/watch.js); the join code and
// the command to join while the page hosts; "waiting for the other player" while the game
// waits for the other machine; a refusal; and the game's record to take home afterwards.
'use strict';
(function () {
  const nav = document.querySelector('nav');
  const stage = document.getElementById('stage');
  const params = new URLSearchParams(window.location.search);
  const watchNet = params.has('watch-net');
  const networkGame = params.has('join') || params.has('host-via') || watchNet;
  // The join code, from after the # (which the browser never sends to the page's server) or
  // from the query; taken off the address at once, so that the history does not keep it.
  const code = new URLSearchParams(window.location.hash.slice(1)).get('code') || params.get('code');
  if (code) {
    Module.zfNetCode = code;
    params.delete('code');
    history.replaceState(null, '', window.location.pathname + '?' + params.toString());
  }

  function button(id, text, title, onClick) {
    const b = document.createElement('button');
    b.id = id;
    b.type = 'button';
    b.textContent = text;
    b.title = title;
    b.addEventListener('click', onClick);
    nav.insertBefore(b, document.getElementById('helpButton'));
    return b;
  }

  // The page opened again at the address that asks for the game: a reload plays it afresh.
  function openAt(query, code) {
    window.location.href = '?' + query.toString() +
      (code ? '#' + new URLSearchParams({ code: code }).toString() : '');
  }
  button('join', 'Join', 'Join a game hosted elsewhere', function () {
    const at = window.prompt('The hosting machine or relay (HOST:PORT):', params.get('join') || '');
    if (!at) return;
    const code = window.prompt('The join code the hosting player was given:', '');
    if (!code) return;
    openAt(new URLSearchParams({ join: at.trim() }), code.trim());
  });
  button('host', 'Host', 'Host a game through a relay', function () {
    const relay = window.prompt('The relay to host through (RELAY:PORT):',
      params.get('host-via') || '');
    if (!relay) return;
    openAt(new URLSearchParams({ 'host-via': relay.trim() }));
  });

  // Watching a game hosted elsewhere: asked from the Records panel (web/watch.js), since the
  // bar has no room for a fourth network button at the page's smallest size.
  Module.zfAskWatchNet = function () {
    const at = window.prompt('The hosting machine (HOST:PORT):', params.get('watch-net') || '');
    if (!at) return;
    const code = window.prompt('The join code of the game:', '');
    if (!code) return;
    openAt(new URLSearchParams({ 'watch-net': at.trim() }), code.trim());
  };

  // What the network game says, over the top of the screen; the join code large.
  const panel = document.createElement('div');
  panel.id = 'net';
  panel.setAttribute('role', 'status');
  panel.hidden = true;
  stage.appendChild(panel);
  const waiting = document.createElement('p');
  waiting.id = 'netWaiting';
  waiting.textContent = 'waiting for the other player';
  waiting.hidden = true;
  stage.appendChild(waiting);

  function show(text) {
    panel.textContent = '';
    // "... with the code ABC-DEF; they type: zimbro --join ... --code ABC-DEF"
    const command = text.match(/^(.*); they type: (.*)$/);
    const code = text.match(/with the code ([0-9A-Z]{3}-[0-9A-Z]{3})/);
    if (command && code) {
      const big = document.createElement('p');
      big.id = 'netCode';
      big.textContent = code[1];
      const line = document.createElement('p');
      line.textContent = command[1] + '. The other player types:';
      const cmd = document.createElement('code');
      cmd.id = 'netCommand';
      cmd.textContent = command[2];
      panel.append(big, line, cmd);
    } else {
      panel.textContent = text;
    }
    panel.hidden = false;
  }

  if (networkGame) {
    // No computer takes a company of a network game by choice.
    document.getElementById('seat1').hidden = true;
    document.getElementById('seat2').hidden = true;
    // A pad plays this machine's company: the host's 1, the joiner's 2; a watcher's none.
    Module.zfPads.setPersonCompanies(watchNet ? [] : [params.has('join') ? 2 : 1]);
    show(watchNet ? 'watching ' + params.get('watch-net') + ' once the page starts'
      : params.has('join') ? 'joining ' + params.get('join') + ' once the page starts'
      : 'hosting through the relay ' + params.get('host-via') + ' once the page starts');
  }
  if (watchNet) {
    // Watched at once, as a record given in the address is: the keys steer the watch bar
    // (web/watch.js, which comes after this script).
    document.addEventListener('DOMContentLoaded', function () {
      Module.zfWatchLive();
      Module.zfStarted = true;
    });
  }

  let shownAt = 0;
  Module.zfNetNotice = function (text) {
    show(text);
    // The game's own notices stay a few seconds once the game is under way.
    shownAt = performance.now();
    if (/^(the other player joined|joined the game|watching the game at)/.test(text)) {
      setTimeout(function () { if (performance.now() - shownAt >= 4000) panel.hidden = true; }, 4000);
    }
  };
  Module.zfNetStalled = function (stalled) { waiting.hidden = !stalled; };
  Module.zfNetRefused = function (text) {
    show((watchNet ? 'No game to watch: ' : 'No network game: ') + text +
         '. Reload the page to try again.');
    panel.classList.add('refused');
  };

  // After a network game, its record: it replays in the native game (zimbro --keys FILE).
  const ended = Module.zfEnded;
  Module.zfEnded = function (status) {
    ended(status);
    waiting.hidden = true;
    if (!networkGame || !FS.analyzePath('/record.keys').exists) return;
    const blob = new Blob([FS.readFile('/record.keys')], { type: 'text/plain' });
    const link = document.createElement('a');
    link.id = 'netRecord';
    link.href = URL.createObjectURL(blob);
    link.download = 'zimbro-network-game.keys';
    link.textContent = 'Download this game\'s record';
    nav.appendChild(link);
  };
})();
