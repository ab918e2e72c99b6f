// Fills the gallery with one card a program.
(function () {
  'use strict';
  const gallery = document.getElementById('gallery');
  for (const p of ATELIER_PROGRAMS) {
    const card = document.createElement('article');
    card.className = 'card';
    card.id = 'card-' + p.name;
    const link = document.createElement('a');
    link.href = 'play.html?' + p.name;
    link.className = 'play-link';
    const img = document.createElement('img');
    img.src = 'pictures/' + p.name + '.png';
    img.alt = p.name;
    link.appendChild(img);
    const h = document.createElement('h2');
    h.textContent = p.title;
    link.appendChild(h);
    card.appendChild(link);
    const t = document.createElement('p');
    t.textContent = p.technique;
    card.appendChild(t);
    const dl = document.createElement('dl');
    atelierFillTerms(dl, p.controls);
    card.appendChild(dl);
    gallery.appendChild(card);
  }
})();
