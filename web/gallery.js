// Fills the gallery with one card a program, and one an example: the whole
// card is the link to the page.
(function () {
  'use strict';
  for (const p of ATELIER_PROGRAMS) {
    const card = document.createElement('a');
    card.className = 'card';
    card.id = 'card-' + p.name;
    card.href = 'play.html?' + p.name;
    const img = document.createElement('img');
    img.src = 'thumbnails/' + p.name + '.webp';
    img.alt = 'The first frame of ' + p.name;
    img.width = 400;
    img.height = 300;
    img.loading = 'lazy';
    card.appendChild(img);
    const h = document.createElement('h3');
    h.textContent = p.title;
    card.appendChild(h);
    const t = document.createElement('p');
    t.textContent = p.technique;
    card.appendChild(t);
    const dl = document.createElement('dl');
    atelierFillTerms(dl, p.controls);
    card.appendChild(dl);
    const play = document.createElement('span');
    play.className = 'play-button';
    play.textContent = '\u25B6 Play';
    card.appendChild(play);
    document.getElementById(p.kind === 'example' ? 'examples' : 'gallery').appendChild(card);
  }
})();
